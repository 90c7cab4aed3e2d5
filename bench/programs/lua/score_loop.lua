-- An integer loop of the kind a game's rules run: scores, combos and a
-- pseudo-random generator stepped in plain arithmetic.
function run()
  local score, combo, seed, best = 0, 0, 12345, 0
  for tick = 0, 2999999 do
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    if seed % 7 == 0 then
      combo = 0
    else
      combo = combo + 1
      score = score + combo * (seed % 5 + 1)
    end
    if combo > best then best = combo end
  end
  return score, best
end
