# String formatting: f-strings with specifications, the % operator and str.format.
def run():
    total = 0
    for i in range(10000):
        x = i * 0.125
        a = f"{i:>6d}|{x:8.3f}|{i:x}"
        b = "%5d %-8s %.2f" % (i, "name", x)
        c = "{:<6}{:>10.4f}{}".format(i, x, "!")
        total += len(a) + len(b) + len(c)
    return total, a, b, c
