-- Built lists, tables and sets with conditions and nesting.
function run()
  local squares = {}
  for x = 0, 29999 do if x % 3 ~= 0 then squares[#squares + 1] = x * x end end
  local tbl = {}
  for x = 0, 19999 do tbl[x] = x % 17 end
  local residues, nres = {}, 0
  for _, v in pairs(tbl) do
    local r = v * 2
    if not residues[r] then residues[r] = true; nres = nres + 1 end
  end
  local grid = {}
  for r = 0, 59 do
    local row = {}
    for c = 0, 59 do row[#row + 1] = r * c end
    grid[#grid + 1] = row
  end
  local flat = {}
  for _, row in ipairs(grid) do
    for _, v in ipairs(row) do if v % 2 == 0 then flat[#flat + 1] = v end end
  end
  local sum = 0
  for _, v in ipairs(squares) do sum = sum + v end
  return #squares, sum, nres, #flat
end
