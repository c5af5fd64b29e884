{
  "name": "demo_hero",
  "transform": {"localScale": [1.5, 1.5, 1.5]},
  "children": [
    {"name": "Body", "transform": {"localPosition": [0, 1, 0]}},
    {"name": "Head", "transform": {"localPosition": [0, 2, 0]}}
  ]
}
