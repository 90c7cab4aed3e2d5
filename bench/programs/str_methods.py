# Chains of str methods: strip, lower, replace, split, join, find and startswith.
def run():
    line = "  Alpha, BETA , gamma ,Delta, epsilon  "
    total = 0
    last = ""
    for i in range(5000):
        words = line.strip().lower().replace(" ", "").split(",")
        last = "-".join(words).upper()
        total += last.find("GAMMA") + len(last.title())
        if last.startswith("ALPHA") and last.endswith("EPSILON"):
            total += last.count("A")
    return total, last
