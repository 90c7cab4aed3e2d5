-- Parallel float arrays updated in place: bodies on springs, stepped with
-- module-level constants, then bounced off the floor.
STIFFNESS = 0.01
DT = 0.1
FLOOR = -2.0

function run()
  local n = 1000
  local xs, vs = {}, {}
  for i = 0, n - 1 do xs[i + 1] = i * 0.01; vs[i + 1] = 0.0 end
  for step = 0, 39 do
    for i = 1, n do
      local v = vs[i] - STIFFNESS * xs[i]
      vs[i] = v
      xs[i] = xs[i] + v * DT
    end
  end
  for step = 0, 19 do
    for i = 1, n do
      vs[i] = vs[i] - 0.05
      xs[i] = xs[i] + vs[i] * DT
      if xs[i] < FLOOR then
        xs[i] = FLOOR
        vs[i] = -vs[i] * 0.5
      end
    end
  end
  local total, sum = 0.0, 0.0
  for i = 1, n do total = total + xs[i] * vs[i]; sum = sum + xs[i] end
  return total, sum
end
