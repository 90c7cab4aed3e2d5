-- Integer arithmetic in a while loop and a for loop over a range.
function run()
  local total = 0
  local i = 0
  while i < 100000 do
    total = total + (i * 7 + 3) % 11 - i // 13
    i = i + 1
  end
  for j = 0, 99999 do
    if j & 1 ~= 0 then total = total ~ j else total = total - (j >> 2) end
  end
  return total
end
