#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the neural engine's test model and the outputs it must reproduce.

A developer's tool, run by hand and never by the build, the tests or CI:
it needs Python with torch, transformers, safetensors and sentencepiece,
for instance in a virtual environment under /tmp:

    python3 -m venv /tmp/venv
    /tmp/venv/bin/pip install torch transformers safetensors sentencepiece
    /tmp/venv/bin/python tests/neural/make_fixture.py tests/neural/tiny-marian

It trains two small SentencePiece models on the sentences below, builds a
randomly initialised Marian translation model around them (the layout of
the opus-mt models of the hub, only tiny), saves it as the hub does (in
safetensors and in PyTorch's own file), and
writes reference.json: for each input sentence the source ids, the ids of
transformers' greedy translation, a few logits of each step, and the cross
attention of every decoder layer, averaged over its heads.
"""
import json
import os
import sys

import sentencepiece as spm
import torch
from transformers import MarianConfig, MarianMTModel, MarianTokenizer

SPANISH = """Llegó a la playa de arena negra al final de la tarde.
Se podía cruzar a pie en media hora.
El pescador echaba de menos a su hija.
Mañana daremos un paseo por el puerto.
Tengo ganas de ver el mar otra vez.
La casa estaba cerca de las rocas del otro lado.
Los niños jugaban en la calle hasta la noche.
María abrió la ventana y miró el cielo.
El viento del norte traía lluvia y frío.
Nadie sabía dónde estaba el barco viejo.
Comimos pan, queso y aceitunas en la plaza.
La abuela contaba historias de la guerra.
El tren llegará pronto a la estación.
Pedro no quería volver a la ciudad.
Las gaviotas volaban sobre las olas.""".split("\n")

ENGLISH = """She reached the beach of black sand at the end of the afternoon.
You could cross on foot in half an hour.
The fisherman missed his daughter.
Tomorrow we will take a walk around the harbour.
I feel like seeing the sea again.
The house was near the rocks on the other side.
The children played in the street until night.
Maria opened the window and looked at the sky.
The north wind brought rain and cold.
Nobody knew where the old boat was.
We ate bread, cheese and olives in the square.
Grandmother told stories of the war.
The train will arrive at the station soon.
Pedro did not want to go back to the city.
The gulls flew over the waves.""".split("\n")

# What the reference translates: plain sentences, one with a character
# neither SentencePiece model has seen, and one of a single word.
INPUTS = [
    "El pescador echaba de menos a su hija.",
    "Mañana daremos un paseo por la playa.",
    "Tengo ganas de ver el barco € otra vez.",
    "Hola",
    "Los niños comieron pan y queso en la plaza del puerto, cerca de las rocas.",
]

MAX_NEW_TOKENS = 24
TRAINING_STEPS = 300
LOGIT_IDS = 6  # logits recorded per step: the first ids of the vocabulary


def train_spm(lines, prefix, size):
    spm.SentencePieceTrainer.train(
        sentence_iterator=iter(lines), model_prefix=prefix, vocab_size=size,
        model_type="unigram", character_coverage=1.0, hard_vocab_limit=False,
        normalization_rule_name="identity")
    return spm.SentencePieceProcessor(model_file=prefix + ".model")


def main(out):
    os.makedirs(out, exist_ok=True)
    work = os.path.join(out, "spm")
    source = train_spm(SPANISH, work + "-source", 120)
    target = train_spm(ENGLISH, work + "-target", 120)
    os.replace(work + "-source.model", os.path.join(out, "source.spm"))
    os.replace(work + "-target.model", os.path.join(out, "target.spm"))
    for leftover in ("-source.vocab", "-target.vocab"):
        os.remove(work + leftover)

    # One vocabulary for both sides, as the hub's pair models have: the end
    # mark first, the unknown piece, every piece of either side, padding last.
    vocab = {"</s>": 0, "<unk>": 1}
    for processor in (source, target):
        for i in range(processor.get_piece_size()):
            piece = processor.id_to_piece(i)
            if piece not in ("<unk>", "<s>", "</s>") and piece not in vocab:
                vocab[piece] = len(vocab)
    pad = len(vocab)
    vocab["<pad>"] = pad
    with open(os.path.join(out, "vocab.json"), "w", encoding="utf-8") as f:
        json.dump(vocab, f, ensure_ascii=False, indent=1)
    with open(os.path.join(out, "tokenizer_config.json"), "w") as f:
        json.dump({"source_lang": "es", "target_lang": "en", "model_max_length": 64}, f)

    torch.set_num_threads(1)  # a tiny model: threads only wait for each other
    torch.manual_seed(31)
    config = MarianConfig(
        vocab_size=pad + 1, d_model=32, encoder_layers=2, decoder_layers=2,
        encoder_attention_heads=4, decoder_attention_heads=4, encoder_ffn_dim=64,
        decoder_ffn_dim=64, max_position_embeddings=64, pad_token_id=pad,
        eos_token_id=0, decoder_start_token_id=pad, forced_eos_token_id=0,
        activation_function="swish", scale_embedding=True, init_std=0.05,
        max_length=64, num_beams=1, bad_words_ids=[[pad]])
    model = MarianMTModel(config)
    model.set_attn_implementation("eager")
    # Every norm and bias away from its starting value, so that a reader
    # that leaves one out shows it.
    with torch.no_grad():
        for name, parameter in model.named_parameters():
            if "layer_norm" in name and name.endswith("weight"):
                parameter.copy_(1 + 0.2 * torch.randn_like(parameter))
            elif name.endswith("bias"):
                parameter.copy_(0.1 * torch.randn_like(parameter))
        model.final_logits_bias.copy_(0.2 * torch.randn_like(model.final_logits_bias))
    tokenizer = MarianTokenizer(
        os.path.join(out, "source.spm"), os.path.join(out, "target.spm"),
        os.path.join(out, "vocab.json"), source_lang="es", target_lang="en")
    # A few hundred steps on the sentence pairs, so that its translations
    # and its attention are those of a model that has learnt something:
    # outputs that do not just repeat one piece, and clear choices.
    pairs = tokenizer(SPANISH, text_target=ENGLISH, return_tensors="pt", padding=True)
    pairs["labels"][pairs["labels"] == pad] = -100
    optimiser = torch.optim.Adam(model.parameters(), lr=3e-3)
    model.train()
    for _ in range(TRAINING_STEPS):
        optimiser.zero_grad()
        model(**pairs).loss.backward()
        optimiser.step()
    model.eval()
    model.save_pretrained(out, safe_serialization=True)
    # The same weights as PyTorch itself saves them, the only weights file
    # of many of the hub's older models.
    torch.save(model.state_dict(), os.path.join(out, "pytorch_model.bin"))

    cases = []
    batch = tokenizer(INPUTS, return_tensors="pt", padding=True)
    with torch.no_grad():
        together = model.generate(**batch, num_beams=1, do_sample=False,
                                  max_new_tokens=MAX_NEW_TOKENS, bad_words_ids=[[pad]])
        for i, text in enumerate(INPUTS):
            one = tokenizer([text], return_tensors="pt")
            ids = model.generate(**one, num_beams=1, do_sample=False,
                                 max_new_tokens=MAX_NEW_TOKENS, bad_words_ids=[[pad]])[0]
            alone = ids.tolist()
            padded = [t for t in together[i].tolist()]
            while len(padded) > len(alone) and padded[-1] == pad:
                padded.pop()
            assert padded == alone, (padded, alone)
            forward = model(**one, decoder_input_ids=ids[:-1].unsqueeze(0), output_attentions=True)
            logits = forward.logits[0]
            top = torch.topk(logits, 2, dim=-1).values
            margin = float((top[:, 0] - top[:, 1]).min())
            cross = [layer[0].mean(dim=0).tolist() for layer in forward.cross_attentions]
            cases.append({
                "text": text,
                "source_ids": one["input_ids"][0].tolist(),
                "output_ids": alone,
                "translation": tokenizer.decode(ids, skip_special_tokens=True),
                "logits": [row[:LOGIT_IDS].tolist() for row in logits],
                "smallest_margin": margin,
                "cross_attention": cross,
            })
    reference = {"max_new_tokens": MAX_NEW_TOKENS, "logit_ids": LOGIT_IDS, "cases": cases}
    with open(os.path.join(out, "reference.json"), "w", encoding="utf-8") as f:
        json.dump(reference, f, ensure_ascii=False)
    for case in cases:
        print(case["output_ids"], "margin %.4f" % case["smallest_margin"])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tiny-marian")
