-- An enemy state machine over strings: each enemy's state chosen from its
-- distance, health and time in state, with a count of the changes.
local function next_state(state, dist, health, timer)
  if state == "idle" then
    if dist < 40 then return "chase" end
    if timer > 30 then return "patrol" end
  elseif state == "patrol" then
    if dist < 60 then return "chase" end
    if timer > 90 then return "idle" end
  elseif state == "chase" then
    if health < 20 then return "flee" end
    if dist < 8 then return "attack" end
    if dist > 120 then return "patrol" end
  elseif state == "attack" then
    if dist >= 8 then return "chase" end
    if health < 10 then return "flee" end
  elseif state == "flee" then
    if dist > 150 or timer > 60 then return "idle" end
  end
  return state
end

function run()
  local n = 100
  local states, timers = {}, {}
  for e = 1, n do states[e] = "idle"; timers[e] = 0 end
  local changes = {idle = 0, patrol = 0, chase = 0, attack = 0, flee = 0}
  for tick = 0, 199 do
    for e = 0, n - 1 do
      local dist = (e * 13 + tick * 7) % 200
      local health = 100 - (e * tick) % 97
      local state = states[e + 1]
      local new = next_state(state, dist, health, timers[e + 1])
      if new ~= state then
        states[e + 1] = new
        timers[e + 1] = 0
        changes[new] = changes[new] + 1
      else
        timers[e + 1] = timers[e + 1] + 1
      end
    end
  end
  local chase = 0
  for _, s in ipairs(states) do if s == "chase" then chase = chase + 1 end end
  return changes, chase
end
