# Dicts keyed by texts built in the loop: counters and tables looked up,
# tested and updated by names made of a prefix and a number.
def run():
    counts = {}
    for i in range(30000):
        key = "k" + str(i % 700)
        counts[key] = counts.get(key, 0) + 1
    found = 0
    for i in range(30000):
        key = "k" + str(i % 1000)
        if key in counts:
            found += counts[key]
    table = {}
    for i in range(5000):
        table["row" + str(i)] = i
    for i in range(5000):
        name = "row" + str(4999 - i)
        table[name] = table[name] * 2
    return found, len(counts), table["row1234"], len(table)
