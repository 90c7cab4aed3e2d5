-- Deep recursion: Ackermann's function and Takeuchi's, all calls and returns.
local function ack(m, n)
  if m == 0 then return n + 1 end
  if n == 0 then return ack(m - 1, 1) end
  return ack(m - 1, ack(m, n - 1))
end

local function tak(x, y, z)
  if y >= x then return z end
  return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
end

function run()
  local total = 0
  for i = 0, 9 do total = total + ack(2, 36 + i % 5) end
  return total, tak(18, 12, 6)
end
