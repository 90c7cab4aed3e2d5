# Recursion as a game's tree walks do it: a scene tree of nested lists is
# counted and summed by recursive calls, and a pathfinding cost is found by
# plain recursion with a depth bound.
def build(depth, seed):
    if depth == 0:
        return seed % 17
    return [build(depth - 1, seed * 3 + k) for k in range(3)]

def total(node):
    if isinstance(node, int):
        return node
    s = 0
    for child in node:
        s += total(child)
    return s

def cost(n):
    if n < 2:
        return n
    return cost(n - 1) + cost(n - 2)

def run():
    tree = build(9, 1)
    return total(tree), cost(30)
