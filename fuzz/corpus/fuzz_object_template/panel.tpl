{
  "name": "Panel",
  "tag": "Untagged",
  "layer": "Default",
  "active": true,
  "transform": {"localPosition": [0, 1, 0], "localEulerAngles": [0, 90, 0], "localScale": [1, 1, 1]},
  "components": [
    {"type": "MemberProbe", "enabled": true, "fields": {"count": 3, "label": "p", "mood": "Angry",
      "target": {"ref": "Body/Head"}, "other": {"ref": "Body", "component": "MemberProbe"}}}
  ],
  "children": [
    {"name": "Body", "components": [{"type": "MemberProbe", "enabled": false}],
     "children": [{"name": "Head", "active": false}]}
  ]
}
