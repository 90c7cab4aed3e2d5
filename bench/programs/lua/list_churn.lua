-- Arrays: appends, pops, indexing, slicing and reversal in a loop.
function run()
  local items = {}
  for i = 0, 49999 do
    items[#items + 1] = i * 3
    if i % 4 == 0 then items[#items] = nil end
  end
  local total = 0
  local n = #items
  for i = 0, n - 1, 7 do
    total = total + items[i + 1] - items[n - i // 7]
  end
  local chunk = table.move(items, 101, 2000, 1, {})
  local m = #chunk
  for k = 1, m // 2 do chunk[k], chunk[m - k + 1] = chunk[m - k + 1], chunk[k] end
  while #chunk > 10 do
    local last = chunk[#chunk]
    chunk[#chunk] = nil
    total = total + last + chunk[1]
  end
  return total, #items
end
