# Values stored into kept places (globals and what they hold) keep their
# sharing and their cycles: one kept object per object, as Python has.
G = {}

def keep_self_dict():
    d = {'a': 1}
    d['self'] = d
    G['n'] = d

keep_self_dict()
k = G['n']
print(k['self'] is k, k['self']['self']['a'], len(k), k)
k['self']['b'] = 2
print(sorted(k.keys()), k['b'])

def build_shared(levels):
    x = [1]
    for i in range(levels):
        x = [x, x]
    return x

S = build_shared(40)
walked = S
same = True
for i in range(40):
    same = same and walked[0] is walked[1]
    walked = walked[0]
print(same, walked)
S[0].append('tail')
print(len(S[1]), S[1][2])

def keep_loop():
    global LOOP
    a = []
    b = [a, 'b']
    a.append(b)
    a.append((b, b))
    LOOP = a
    return 0

keep_loop()
print(LOOP[0][0] is LOOP, LOOP[1][0] is LOOP[1][1], LOOP[1][0] is LOOP[0], LOOP)

def keep_in_global_list():
    inner = {'hits': 0}
    G['pair'] = [inner, inner, (inner,)]

keep_in_global_list()
pair = G['pair']
pair[0]['hits'] += 5
print(pair[1]['hits'], pair[2][0]['hits'], pair[0] is pair[2][0])

def keep_set_and_text():
    text = 'shared ' * 3
    G['texts'] = [text, text, {text: text}]

keep_set_and_text()
t = G['texts']
print(t[0] == t[1], t[2][t[0]] == t[1], len(t))

def keep_function():
    def again(n):
        return 0 if n == 0 else 1 + again(n - 1)
    G['f'] = [again, again]

keep_function()
print(G['f'][0] is G['f'][1], G['f'][1](5))
