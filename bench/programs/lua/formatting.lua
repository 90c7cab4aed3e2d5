-- String formatting: string.format with widths, precisions and hex.
function run()
  local total = 0
  local a, b, c
  for i = 0, 9999 do
    local x = i * 0.125
    a = string.format("%6d|%8.3f|%x", i, x, i)
    b = string.format("%5d %-8s %.2f", i, "name", x)
    c = string.format("%-6d%10.4f%s", i, x, "!")
    total = total + #a + #b + #c
  end
  return total, a, b, c
end
