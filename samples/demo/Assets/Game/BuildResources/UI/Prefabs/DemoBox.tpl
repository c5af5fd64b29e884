{
  "name": "DemoBox",
  "components": [
    {"type": "UIAssets", "fields": {"PackageName": "demo_box", "Depends": [{"asset": "demo_box_fui.bytes"}]}},
    {"type": "UILogic", "fields": {"IsAutoVariable": true}}
  ]
}
