{
  "name": "splash",
  "children": [
    {
      "name": "Logo",
      "active": false,
      "components": [
        {"type": "Image", "fields": {"color": [1, 1, 1, 0], "texture": {"asset": "splash_logo.png"}}}
      ]
    }
  ]
}
