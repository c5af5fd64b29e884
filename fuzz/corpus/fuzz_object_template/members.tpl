{"name": "Probe", "layer": 5,
 "transform": {"position": [1, 2, 3], "localRotation": [0, 0, 0, 1], "eulerAngles": [10, 20, 30]},
 "components": [{"type": "MemberProbe", "fields": {
   "flag": true, "count": -2147483648, "big": 9007199254740993, "speed": 1.5, "precise": -1e-300,
   "label": null, "data": "bytes", "mood": 7, "size": [1, 2], "offset": {"x": 1, "y": 2, "z": 3},
   "turn": [0, 0, 0, 1], "tint": [1, 0.5, 0.25], "tint32": [255, 128, 0, 1], "area": {"x": 0, "width": 4},
   "anything": "text", "anchor": {"ref": "", "component": "Transform"}, "Level": 3}},
  {"type": "BehaviorComponent", "fields": {"BehaviorName": "npc", "Group": 2, "StartWhenEnabled": false}}]}
