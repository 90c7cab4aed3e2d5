# Building strings with f-strings and joining the pieces.
def run():
    parts = []
    for i in range(20000):
        parts.append(f"item{i}:{i * 2}")
    text = ",".join(parts)
    line = ""
    for i in range(2000):
        line = f"{i}" if len(line) > 200 else f"{line}-{i}"
    return len(text), line
