-- Recursion as a game's tree walks do it: a scene tree of nested tables is
-- counted and summed by recursive calls, and a pathfinding cost is found by
-- plain recursion with a depth bound.
local function build(depth, seed)
  if depth == 0 then return seed % 17 end
  local node = {}
  for k = 0, 2 do node[k + 1] = build(depth - 1, seed * 3 + k) end
  return node
end

local function total(node)
  if type(node) == "number" then return node end
  local s = 0
  for _, child in ipairs(node) do s = s + total(child) end
  return s
end

local function cost(n)
  if n < 2 then return n end
  return cost(n - 1) + cost(n - 2)
end

function run()
  local tree = build(9, 1)
  return total(tree), cost(30)
end
