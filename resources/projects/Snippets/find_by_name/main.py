# A name finds one entity again from any function: world.get("score").

bounces = 0


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.1, 0.2)))
    world.spawn(name="score", x=160, y=20, text=Text("Bounces: 0", align="center"))
    world.spawn(name="ball", x=160, y=50, shape=Circle(8, fill=(1, 0.8, 0.2)), Fall={'vy': 0.0})


def bounced():
    global bounces
    bounces += 1
    world.get("score").text.content = "Bounces: " + str(bounces)


def update():
    ball = world.get("ball")
    ball.Fall.vy += 0.4
    ball.y += ball.Fall.vy
    if ball.y > 160:
        ball.y = 160
        ball.Fall.vy = -8.0
        bounced()
