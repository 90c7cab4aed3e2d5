# storage keeps values between runs: the best score survives Stop and Run.

score = 0
best = 0


def start():
    global best
    best = storage.load("best", 0)
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.1, 0.2)))
    world.spawn(name="score", x=160, y=70, text=Text("", align="center"))
    world.spawn(name="best", x=160, y=100, text=Text("", align="center", color=(1, 0.85, 0.3)))


def update():
    global score, best
    if time.frame % 3 == 0:
        score += 1
    if score > best:
        best = score
        storage.save("best", best)
    world.get("score").text.content = "score " + str(score)
    world.get("best").text.content = "best " + str(best)
