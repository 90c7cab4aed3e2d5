# The standard map, a chaotic system: each frame every orbit takes one step,
# p += K sin(q) and q += p, and is drawn as a dot where it stands. A last-bit
# difference in math.sin grows from step to step until the dots move apart,
# so frame 300 shows whether two builds compute alike.

K = 1.1
ORBITS = []


def start():
    for i in range(600):
        ORBITS.append([0.05 + i * 0.0104, 0.2 + (i % 30) * 0.021])


def update():
    draw.rect(0, 0, 320, 180, fill=(0.05, 0.05, 0.1))
    turn = 2 * math.pi
    for o in ORBITS:
        o[1] = o[1] + K * math.sin(o[0])
        o[0] = (o[0] + o[1]) % turn
        draw.rect(o[0] / turn * 318, (o[1] % turn) / turn * 178, 2, 2, fill=(0.9, 0.8, 0.3))
