-- Float arithmetic: a numeric integration and a damped spring stepped many times.
function run()
  local n = 100000
  local step = 1.0 / n
  local area = 0.0
  for i = 0, n - 1 do
    local x = (i + 0.5) * step
    area = area + 4.0 / (1.0 + x * x)
  end
  local pos, vel = 1.0, 0.0
  for i = 0, 49999 do
    local acc = -9.0 * pos - 0.001 * vel
    vel = vel + acc * 0.01
    pos = pos + vel * 0.01
  end
  return area * step, pos * 1000.0
end
