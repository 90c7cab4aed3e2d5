-- Many small vector helpers with optional arguments, as a game's movement
-- and steering code calls them every frame (Lua has no keyword arguments:
-- the optional ones are passed by place).
local function add(ax, ay, bx, by)
  return ax + (bx or 0.0), ay + (by or 0.0)
end

local function scale(x, y, k)
  k = k or 1.0
  return x * k, y * k
end

local function length2(x, y) return x * x + y * y end

local function limit(x, y, most)
  most = most or 4.0
  if length2(x, y) > most * most then return scale(x, y, 0.5) end
  return x, y
end

local function steer(px, py, tx, ty, speed, dt)
  speed = speed or 1.0
  dt = dt or 0.016
  local dx, dy = add(tx, ty, -px, -py)
  dx, dy = limit(dx, dy, speed * 10.0)
  return scale(dx, dy, speed * dt)
end

function run()
  local px, py, total = 0.0, 0.0, 0.0
  for i = 0, 7999 do
    local sx, sy = steer(px, py, (i % 50) + 0.0, (i % 30) + 0.0, 2.0)
    px, py = add(px, py, sx, sy)
    total = total + length2(sx, sy)
  end
  return px, py, total
end
