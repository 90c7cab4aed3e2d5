-- Sorting 100,000 items by a key, and then by a pair of keys.
local seed = 12345
local items = {}
for i = 0, 99999 do
  seed = (seed * 1103515245 + 12345) % 2147483648
  items[#items + 1] = seed % 1000000
end

local function copy(t) return table.move(t, 1, #t, 1, {}) end

function run()
  local by_digit = copy(items)
  table.sort(by_digit, function(a, b) return a % 1000 < b % 1000 end)
  local pairs_ = copy(items)
  table.sort(pairs_, function(a, b)
    local ka, kb = a % 10, b % 10
    if ka ~= kb then return ka < kb end
    return -a < -b
  end)
  return by_digit[1], by_digit[#by_digit], pairs_[1], pairs_[#pairs_]
end
