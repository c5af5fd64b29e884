{
  "name": "DemoMenu",
  "components": [
    {"type": "UIAssets", "fields": {"PackageName": "demo_menu", "Depends": [{"asset": "demo_menu_fui.bytes"}]}},
    {"type": "UILogic", "fields": {
      "m_UIComponentInjections": "[{\"WindowName\": \"main\", \"ComponentName\": \"Main\", \"injections\": [{\"VariableName\": \"title\", \"ComponentName\": \"frame.title\"}, {\"VariableName\": \"boxButton\", \"ComponentName\": \"frame.box\"}, {\"VariableName\": \"modelButton\", \"ComponentName\": \"frame.model\"}, {\"VariableName\": \"videoButton\", \"ComponentName\": \"frame.video\"}, {\"VariableName\": \"uptime\", \"ComponentName\": \"frame.uptime\"}]}]"
    }}
  ]
}
