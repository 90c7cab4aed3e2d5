# Lists: appends, pops, indexing, slicing and reversal in a loop.
def run():
    items = []
    for i in range(50000):
        items.append(i * 3)
        if i % 4 == 0:
            items.pop()
    total = 0
    for i in range(0, len(items), 7):
        total += items[i] - items[-1 - i // 7]
    chunk = items[100:2000]
    chunk.reverse()
    while len(chunk) > 10:
        total += chunk.pop() + chunk[0]
    return total, len(items)
