-- min, max, sum, any and all over built lists: the per-frame questions a
-- game asks of its enemies (nearest, strongest, total health, any dead).
function run()
  local xs, hps = {}, {}
  for i = 0, 199 do
    xs[#xs + 1] = (i * 37) % 640
    hps[#hps + 1] = (i * 53) % 100 + 1
  end
  local answer = 0
  for frame = 0, 99 do
    local px = frame * 6 % 640
    local dists = {}
    for _, x in ipairs(xs) do dists[#dists + 1] = math.abs(x - px) end
    local nearest = math.min(table.unpack(dists))
    local farthest = 0
    local first = true
    for _, x in ipairs(xs) do
      local d = math.abs(x - px)
      if first or d > farthest then farthest = d; first = false end
    end
    local copy = {}
    for _, h in ipairs(hps) do copy[#copy + 1] = h end
    local strongest = math.max(table.unpack(copy))
    local big = {}
    for _, h in ipairs(hps) do if h > 50 then big[#big + 1] = h end end
    local total = 0
    for _, h in ipairs(big) do total = total + h end
    local near = 0
    for _, x in ipairs(xs) do if math.abs(x - px) < 50 then near = near + 1 end end
    local dead = {}
    for _, h in ipairs(hps) do dead[#dead + 1] = h <= 0 end
    local any = false
    for _, t in ipairs(dead) do if t then any = true; break end end
    if any then answer = answer - 1 end
    local all = true
    for _, h in ipairs(hps) do if not (h > 0) then all = false; break end end
    if all then answer = answer + 1 end
    answer = answer + nearest + farthest + strongest + total + near
    local k = frame % 200 + 1
    hps[k] = (hps[k] + 7) % 100 + 1
  end
  return answer
end
