-- A table keyed by names built at run time: 200,000 stores and lookups of
-- keys made by "k" .. tostring(i % 50000), counted and read back.
function run()
  local tbl, n = {}, 0
  for i = 0, 199999 do
    local key = "k" .. tostring(i % 50000)
    local old = tbl[key]
    if old == nil then n = n + 1; old = 0 end
    tbl[key] = old + i
  end
  local hits, total = 0, 0
  for i = 0, 199999 do
    local key = "k" .. tostring(i % 60000)
    local v = tbl[key]
    if v ~= nil then hits = hits + 1; total = total + v end
  end
  return n, hits, total
end
