-- Tables keyed by strings built in the loop: counters and tables looked
-- up, tested and updated by names made of a prefix and a number.
function run()
  local counts, ncounts = {}, 0
  for i = 0, 29999 do
    local key = "k" .. tostring(i % 700)
    local old = counts[key]
    if old == nil then ncounts = ncounts + 1; old = 0 end
    counts[key] = old + 1
  end
  local found = 0
  for i = 0, 29999 do
    local key = "k" .. tostring(i % 1000)
    if counts[key] ~= nil then found = found + counts[key] end
  end
  local tbl, ntbl = {}, 0
  for i = 0, 4999 do
    tbl["row" .. tostring(i)] = i
    ntbl = ntbl + 1
  end
  for i = 0, 4999 do
    local name = "row" .. tostring(4999 - i)
    tbl[name] = tbl[name] * 2
  end
  return found, ncounts, tbl["row1234"], ntbl
end
