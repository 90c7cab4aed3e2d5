-- A particle system with one table per particle: spawned each frame, moved
-- by gravity and wind, aged, and culled into a new list.
local GRAVITY = 0.2
local WIND = 0.01

local function spawn(i)
  return {x = 100.0, y = 50.0, vx = (i % 7 - 3) * 0.5, vy = -(i % 5) * 0.8,
          life = 40 + i % 30, kind = (i % 3 ~= 0) and "spark" or "smoke"}
end

function run()
  local particles = {}
  local spawned = 0
  for frame = 0, 99 do
    for k = 0, 19 do
      particles[#particles + 1] = spawn(spawned)
      spawned = spawned + 1
    end
    local alive = {}
    for _, p in ipairs(particles) do
      p.vy = p.vy + GRAVITY
      p.vx = p.vx + WIND
      p.x = p.x + p.vx
      p.y = p.y + p.vy
      p.life = p.life - 1
      if p.life > 0 and p.y < 400.0 then alive[#alive + 1] = p end
    end
    particles = alive
  end
  local sx, smoke = 0.0, 0
  for _, p in ipairs(particles) do
    sx = sx + p.x
    if p.kind == "smoke" then smoke = smoke + 1 end
  end
  return #particles, smoke, sx
end
