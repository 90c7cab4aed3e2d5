-- Tables: inserting, reading, updating and deleting int and str keys.
function run()
  local counts, ncounts = {}, 0
  for i = 0, 39999 do
    local key = i % 997
    local old = counts[key]
    if old == nil then ncounts = ncounts + 1; old = 0 end
    counts[key] = old + i
  end
  local names, nnames = {}, 0
  for i = 0, 9999 do
    local k = "k" .. tostring(i % 500)
    if names[k] == nil then nnames = nnames + 1 end
    names[k] = i
  end
  local total = 0
  for k, _ in pairs(counts) do total = total + counts[k] end
  for i = 0, 996, 3 do counts[i] = nil; ncounts = ncounts - 1 end
  for k, v in pairs(names) do
    if names[k] ~= nil then total = total + v end
  end
  return total, ncounts, nnames
end
