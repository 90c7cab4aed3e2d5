-- Lists that grow and are sliced: 300,000 appends, a filtered
-- comprehension, a sort, slices of the front and back, and a sum.
local function slice(t, from, to)
  local out = {}
  for i = from, to do out[#out + 1] = t[i] end
  return out
end

local function sum(t)
  local s = 0
  for i = 1, #t do s = s + t[i] end
  return s
end

function run()
  local values = {}
  for i = 0, 299999 do values[#values + 1] = (i * 2654435761) % 1000003 end
  local kept = {}
  for i = 1, #values do
    local v = values[i]
    if v % 3 ~= 0 then kept[#kept + 1] = v end
  end
  table.sort(kept)
  local n = #kept
  local head = slice(kept, 1, 1000)
  local tail = slice(kept, n - 999, n)
  local half = n // 2
  local middle = slice(kept, half + 1, math.min(n, half + 5000))
  return sum(kept), n, sum(head), sum(tail), #middle
end
