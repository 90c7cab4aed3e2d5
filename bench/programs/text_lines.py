# Text built and taken apart as a game's HUD and save lines are: 200,000
# f-strings joined into one text, then counted and split.
def run():
    parts = []
    for i in range(200000):
        parts.append(f"{i}:{i % 13}")
    text = ",".join(parts)
    sevens = text.count(":7")
    fields = text.split(",")
    last = fields[-1].split(":")
    return len(text), sevens, len(fields), last[0], last[1]
