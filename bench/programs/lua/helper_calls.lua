-- A loop calling small helpers with optional arguments, as game code does
-- for clamping, easing and damage rules.
local function clamp(value, low, high)
  low = low or 0.0
  high = high or 1.0
  if value < low then return low end
  if value > high then return high end
  return value
end

local function lerp(a, b, t) return a + (b - a) * t end

local function ease(t, power) return t ^ (power or 2) end

local function damage(base, armor, crit, mult)
  armor = armor or 0
  mult = mult or 1.5
  local amount = base - armor
  if crit then amount = amount * mult end
  return math.max(amount, 1)
end

function run()
  local total, hits = 0.0, 0
  for i = 0, 9999 do
    local t = clamp(i / 8000.0, nil, 1.0)
    total = total + lerp(0.0, 10.0, ease(t))
    total = total + lerp(1.0, 2.0, clamp(t - 0.5, 0.0))
    hits = hits + damage(10 + i % 5, i % 3, i % 7 == 0)
    hits = hits + damage(4, nil, false)
  end
  return total, hits
end
