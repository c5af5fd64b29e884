{
  "name": "loading_1000",
  "components": [
    {"type": "UIAssets", "fields": {
      "PackageName": "loading_1000",
      "Depends": [
        {"asset": "loading_1000_fui.bytes"},
        {"asset": "loading_image_01.png"},
        {"asset": "loading_button.png"},
        {"asset": "loading_panel.png"},
        {"asset": "loading_panel_tall.png"},
        {"asset": "loading_wait.png"}
      ]}},
    {"type": "LoadingUILogic", "fields": {"UIName": "loading_1000"}}
  ]
}
