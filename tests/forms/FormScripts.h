#pragma once

namespace vornel::game::test {

// Writes every hook it hears into the journal as "<form>.<hook>" (the form object's name).
constexpr const char* kRecorderScript = R"LUA(
local function R(hook) Record(self:GetPackageName() .. "." .. hook) end
function OnInitVariable(data) R("OnInitVariable") end
function OnInit(data) R("OnInit") end
function OnOpen(data) R("OnOpen") end
function OnClose(data) R("OnClose") end
function OnPause() R("OnPause") end
function OnResume() R("OnResume") end
function OnCover() R("OnCover") end
function OnReveal() R("OnReveal") end
function OnRefocus() R("OnRefocus") end
function OnDepthChanged(groupDepth, depth) R("OnDepthChanged(" .. groupDepth .. "," .. depth .. ")") end
function OnEscape() R("OnEscape") end
)LUA";

}  // namespace vornel::game::test
