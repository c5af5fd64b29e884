{
  "name": "DemoVideo",
  "components": [
    {"type": "UIAssets", "fields": {"PackageName": "demo_video", "Depends": [{"asset": "demo_video_fui.bytes"}]}},
    {"type": "UILogic", "fields": {
      "m_UIComponentInjections": "[{\"WindowName\": \"main\", \"ComponentName\": \"Main\", \"injections\": [{\"VariableName\": \"movie\", \"ComponentName\": \"movie\"}, {\"VariableName\": \"status\", \"ComponentName\": \"status\"}, {\"VariableName\": \"back\", \"ComponentName\": \"back\"}]}]"
    }}
  ]
}
