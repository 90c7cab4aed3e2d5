# Lists built by appends in a loop, then summed and sorted.
def run():
    values = []
    for i in range(40000):
        values.append((i * 7919) % 10007)
    evens = []
    for v in values:
        if v % 2 == 0:
            evens.append(v)
    evens.sort()
    return sum(values), len(evens), evens[0], evens[-1]
