# Lists that grow and are sliced: 300,000 appends, a filtered
# comprehension, a sort, slices of the front and back, and a sum.
def run():
    values = []
    for i in range(300000):
        values.append((i * 2654435761) % 1000003)
    kept = [v for v in values if v % 3 != 0]
    kept.sort()
    head = kept[:1000]
    tail = kept[-1000:]
    middle = kept[len(kept) // 2:len(kept) // 2 + 5000]
    return sum(kept), len(kept), sum(head), sum(tail), len(middle)
