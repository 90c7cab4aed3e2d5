-- A float loop over two lists: 100 positions and velocities stepped 20,000
-- times with gravity, drag and a bounce off the walls.
function run()
  local n = 100
  local pos, vel = {}, {}
  for i = 0, n - 1 do
    pos[i + 1] = i * 1.5
    vel[i + 1] = (i % 9 - 4) * 0.25
  end
  for step = 1, 20000 do
    for i = 1, n do
      local v = vel[i] * 0.999 - 0.01
      local p = pos[i] + v * 0.016
      if p < 0.0 or p > 150.0 then
        v = -v
        p = pos[i]
      end
      vel[i] = v
      pos[i] = p
    end
  end
  local sp, sv = 0.0, 0.0
  for i = 1, n do sp = sp + pos[i]; sv = sv + vel[i] end
  return sp, sv
end
