# min, max, sum, any and all over comprehensions: the per-frame questions a
# game asks of its enemies (nearest, strongest, total health, any dead).
def run():
    xs = [(i * 37) % 640 for i in range(200)]
    hps = [(i * 53) % 100 + 1 for i in range(200)]
    answer = 0
    for frame in range(100):
        px = frame * 6 % 640
        nearest = min([abs(x - px) for x in xs])
        farthest = max(abs(x - px) for x in xs)
        strongest = max([h for h in hps])
        total = sum([h for h in hps if h > 50])
        near = sum(1 for x in xs if abs(x - px) < 50)
        if any([h <= 0 for h in hps]):
            answer -= 1
        if all(h > 0 for h in hps):
            answer += 1
        answer += nearest + farthest + strongest + total + near
        hps[frame % 200] = (hps[frame % 200] + 7) % 100 + 1
    return answer
