-- Arrays built by appends in a loop, then summed and sorted.
function run()
  local values = {}
  for i = 0, 39999 do
    values[#values + 1] = (i * 7919) % 10007
  end
  local evens = {}
  for _, v in ipairs(values) do
    if v % 2 == 0 then evens[#evens + 1] = v end
  end
  table.sort(evens)
  local total = 0
  for _, v in ipairs(values) do total = total + v end
  return total, #evens, evens[1], evens[#evens]
end
