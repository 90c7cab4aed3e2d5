# List, dict and set comprehensions with conditions and nesting.
def run():
    squares = [x * x for x in range(30000) if x % 3 != 0]
    table = {x: x % 17 for x in range(20000)}
    residues = {v * 2 for v in table.values()}
    grid = [[r * c for c in range(60)] for r in range(60)]
    flat = [v for row in grid for v in row if v % 2 == 0]
    return len(squares), sum(squares), len(residues), len(flat)
