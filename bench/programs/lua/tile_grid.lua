-- A tile map as nested arrays: a few steps of neighbour counting, then a
-- flood fill from an open tile with an explicit stack.
local W = 48
local H = 32

local function make_map()
  local grid = {}
  local seed = 7
  for y = 1, H do
    local row = {}
    for x = 1, W do
      seed = (seed * 1103515245 + 12345) % 2147483648
      row[x] = (seed % 100 < 35) and 1 or 0
    end
    grid[y] = row
  end
  return grid
end

local function neighbours(grid, x, y)
  local count = 0
  for dy = -1, 1 do
    for dx = -1, 1 do
      if not (dx == 0 and dy == 0) then
        local nx, ny = x + dx, y + dy
        if 0 <= nx and nx < W and 0 <= ny and ny < H then
          count = count + grid[ny + 1][nx + 1]
        end
      end
    end
  end
  return count
end

local function step(grid)
  local new = {}
  for y = 0, H - 1 do
    local row = {}
    for x = 0, W - 1 do
      local n = neighbours(grid, x, y)
      if grid[y + 1][x + 1] == 1 then
        row[#row + 1] = (n >= 4) and 1 or 0
      else
        row[#row + 1] = (n >= 5) and 1 or 0
      end
    end
    new[#new + 1] = row
  end
  return new
end

local function flood(grid, sx, sy)
  local seen = {}
  for y = 1, H do
    local row = {}
    for x = 1, W do row[x] = false end
    seen[y] = row
  end
  local stack = {{sx, sy}}
  local filled = 0
  while #stack > 0 do
    local top = stack[#stack]
    stack[#stack] = nil
    local x, y = top[1], top[2]
    if not (x < 0 or y < 0 or x >= W or y >= H) then
      if not (seen[y + 1][x + 1] or grid[y + 1][x + 1] ~= 0) then
        seen[y + 1][x + 1] = true
        filled = filled + 1
        stack[#stack + 1] = {x + 1, y}
        stack[#stack + 1] = {x - 1, y}
        stack[#stack + 1] = {x, y + 1}
        stack[#stack + 1] = {x, y - 1}
      end
    end
  end
  return filled
end

function run()
  local grid = make_map()
  for i = 1, 3 do grid = step(grid) end
  local best = 0
  for y = 0, H - 1, 8 do
    for x = 0, W - 1, 8 do
      if grid[y + 1][x + 1] == 0 then best = math.max(best, flood(grid, x, y)) end
    end
  end
  local sums = {}
  for _, row in ipairs(grid) do
    local s = 0
    for _, v in ipairs(row) do s = s + v end
    sums[#sums + 1] = s
  end
  local total = 0
  for _, s in ipairs(sums) do total = total + s end
  return best, total
end
