# An integer loop of the kind a game's rules run: scores, combos and a
# pseudo-random generator stepped in plain arithmetic.
def run():
    score = 0
    combo = 0
    seed = 12345
    best = 0
    for tick in range(3000000):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        if seed % 7 == 0:
            combo = 0
        else:
            combo += 1
            score += combo * (seed % 5 + 1)
        if combo > best:
            best = combo
    return score, best
