{
  "name": "DemoModel",
  "components": [
    {"type": "UIAssets", "fields": {"PackageName": "demo_model", "Depends": [{"asset": "demo_model_fui.bytes"}]}},
    {"type": "UILogic", "fields": {
      "m_UIComponentInjections": "[{\"WindowName\": \"main\", \"ComponentName\": \"Main\", \"injections\": [{\"VariableName\": \"model\", \"ComponentName\": \"model\"}, {\"VariableName\": \"status\", \"ComponentName\": \"status\"}, {\"VariableName\": \"back\", \"ComponentName\": \"back\"}]}]"
    }}
  ]
}
