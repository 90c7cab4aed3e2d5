# A dict keyed by names built at run time: 200,000 stores and lookups of
# keys made by "k" + str(i % 50000), counted and read back.
def run():
    table = {}
    for i in range(200000):
        key = "k" + str(i % 50000)
        table[key] = table.get(key, 0) + i
    hits = 0
    total = 0
    for i in range(200000):
        key = "k" + str(i % 60000)
        if key in table:
            hits += 1
            total += table[key]
    return len(table), hits, total
