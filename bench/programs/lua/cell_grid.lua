-- A grid kept in a table keyed by y * W + x, 120 by 120 (Lua has no tuple
-- keys): six passes that read each cell's four neighbours.
local W, H = 120, 120

function run()
  local grid = {}
  for y = 0, H - 1 do
    for x = 0, W - 1 do grid[y * W + x] = (x * 7 + y * 13) % 10 end
  end
  for rounds = 1, 6 do
    local new = {}
    for y = 0, H - 1 do
      for x = 0, W - 1 do
        local s = grid[y * W + x]
        if x > 0 then s = s + grid[y * W + x - 1] end
        if x < W - 1 then s = s + grid[y * W + x + 1] end
        if y > 0 then s = s + grid[(y - 1) * W + x] end
        if y < H - 1 then s = s + grid[(y + 1) * W + x] end
        new[y * W + x] = s % 10
      end
    end
    grid = new
  end
  local total = 0
  for _, v in pairs(grid) do total = total + v end
  return total, grid[7 * W + 5]
end
