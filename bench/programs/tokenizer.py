# A tiny tokenizer: a command script built as text, split into lines, and
# each line scanned char by char into words and numbers.
def build_script(n):
    lines = []
    for i in range(n):
        lines.append("move " + str(i % 13) + " " + str(i % 7) + " # step " + str(i))
        lines.append("say hello_" + str(i % 5) + " loud")
        if i % 10 == 0:
            lines.append("")
    return "\n".join(lines)

def tokenize(line):
    tokens = []
    word = ""
    for ch in line:
        if ch == "#":
            break
        if ch == " ":
            if word:
                tokens.append(word)
            word = ""
        else:
            word += ch
    if word:
        tokens.append(word)
    return tokens

def run():
    text = build_script(600)
    counts = {}
    total = 0
    words = 0
    for line in text.split("\n"):
        tokens = tokenize(line)
        if not tokens:
            continue
        head = tokens[0]
        counts[head] = counts.get(head, 0) + 1
        for t in tokens[1:]:
            if t.isdigit():
                total += int(t)
            else:
                words += len(t)
    return total, words, sorted(counts.items())
