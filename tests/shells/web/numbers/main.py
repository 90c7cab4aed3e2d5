# Number texts the game prints at its start: the shortest forms, fixed and
# scientific precisions, parsing and rounding, in every notation a script has.

def start():
    for x in [0.1, 0.5, 1.0, 2 / 3, 1e22, 1e-7, 123456789.125, -0.0, 5e-324, 1.7976931348623157e308, 100.0, 0.3 + 0.6]:
        print(str(x), repr(x), f"{x:.3f}", f"{x:e}", f"{x:g}", f"{x:.12g}", "%.2f" % x)
    for t in ["1.5", "-2.25e3", "0.1", "1e400", "  7.5 ", "inf", "nan"]:
        print(t, float(t))
    print(round(2.675, 2), round(0.5), round(1.5), int(3.99), 7 / 2, 7 // 2, 2 ** 0.5, 10 ** 15, 1 / 3 * 3)


def update():
    draw.rect(0, 0, 320, 180, fill=(0.1, 0.1, 0.1))
