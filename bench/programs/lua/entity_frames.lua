-- 1,000 entity tables of x, y, vx and vy stepped by a function for 300
-- frames, with a behaviour looked up by kind and a closure for the bounds.
local function make_clamp(low, high)
  return function(v)
    if v < low then return low end
    if v > high then return high end
    return v
  end
end

local function walk(e, clamp)
  e.x = clamp(e.x + e.vx)
  e.y = clamp(e.y + e.vy)
end

local function fall(e, clamp)
  e.vy = e.vy + 0.1
  e.y = clamp(e.y + e.vy)
end

function run()
  local behaviours = {walker = walk, faller = fall}
  local clamp = make_clamp(0.0, 500.0)
  local entities = {}
  for i = 0, 999 do
    entities[#entities + 1] = {x = (i % 500) + 0.0, y = (i // 2) + 0.0, vx = (i % 5 - 2) * 0.5,
                               vy = (i % 3 - 1) * 0.25, kind = (i % 4 ~= 0) and "walker" or "faller"}
  end
  for frame = 1, 300 do
    for _, e in ipairs(entities) do behaviours[e.kind](e, clamp) end
  end
  local sx, sy = 0.0, 0.0
  for _, e in ipairs(entities) do sx = sx + e.x; sy = sy + e.y end
  return sx, sy
end
